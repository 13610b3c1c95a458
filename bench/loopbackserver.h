// The benchmarks' backend: a cpp-httplib server on 127.0.0.1, serving from a
// thread of its own. Routes are added before start(); the destructor stops it.
// Declare it after whatever its routes use, so that it stops first.
#pragma once
#include <httplib.h>

#include <thread>

class LoopbackServer : public httplib::Server
{
public:
    LoopbackServer()
    {
        set_tcp_nodelay(true);
        set_keep_alive_max_count(1000000);
    }
    ~LoopbackServer() override
    {
        if (m_thread.joinable()) {
            stop();
            m_thread.join();
        }
    }
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    // Binds a free port and serves until destroyed.
    void start()
    {
        m_port = bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { listen_after_bind(); });
        while (!is_running())
            std::this_thread::yield();
    }
    [[nodiscard]] int port() const { return m_port; }

private:
    std::thread m_thread;
    int m_port = 0;
};
