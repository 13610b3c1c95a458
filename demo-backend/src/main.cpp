// demo-backend: sample company backend and company directory service for the
// Tarvik POS demo. See demo-backend/README.md for routes and sample users.
#include "backend.h"
#include "options.h"
#include "passwords.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <pthread.h>
#include <thread>

int main(int argc, char **argv)
{
    const auto parsed = demo::parseOptions(argc, argv);
    if (!parsed.options)
        return parsed.exitCode;
    const demo::Options &options = *parsed.options;

    // SIGINT and SIGTERM are taken by a watcher thread that stops the server;
    // blocked here first so that every server thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        demo::passwords::initialise();
        demo::Backend backend(options);
        const int port = backend.bind();
        if (port <= 0) {
            std::cerr << "demo-backend: cannot listen on " << options.host << ":" << options.port << "\n";
            return 1;
        }
        std::thread([&backend, stopSignals] {
            int received = 0;
            sigwait(&stopSignals, &received);
            backend.stop();
        }).detach();

        std::printf("listening on %s:%d\n", options.host.c_str(), port);
        std::fflush(stdout);
        const bool ok = backend.run();
        std::cerr << "demo-backend: stopped\n";
        return ok ? 0 : 1;
    } catch (const std::exception &error) {
        std::cerr << "demo-backend: " << error.what() << "\n";
        return 1;
    }
}
