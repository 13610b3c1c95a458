// The "Add" request shared by the customer and driver forms.
#pragma once
#include <QCoro/QCoroTask>
#include <functional>

class Screen;

namespace AddRequest {

// Marks the form busy while 'request' runs. When the backend took the new
// entry and the form is still on top, a fresh payment screen replaces it (it
// loads its lists again). A failure clears the busy mark and goes on to the
// caller.
QCoro::Task<> run(Screen &form, std::function<void(bool)> setBusy, std::function<QCoro::Task<bool>()> request);

} // namespace AddRequest
