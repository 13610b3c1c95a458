// Backend: the demo server as a whole. Opens (and on first start seeds) the data
// file, registers every route on a cpp-httplib server and runs it.
#pragma once

#include "database.h"
#include "options.h"
#include "order_book.h"
#include "routes.h"
#include "tokens.h"

#include <httplib.h>

namespace demo {

class Backend
{
public:
    explicit Backend(Options options);

    // Binds the listening socket; answers the port, or -1 when binding failed.
    int bind();
    // Serves until stop() is called; answers false when the server failed.
    bool run();
    void stop();

private:
    void prepareData();
    void resetData();
    void configureServer();

    Options options_;
    Database db_;
    TokenStore tokens_;
    OrderBook orders_;
    Context context_;
    httplib::Server server_;
};

} // namespace demo
