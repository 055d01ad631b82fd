#pragma once
// Guarded: the edge of every event handler. An OperationError ends the operation with an error
// box; the program goes on. No exception ever crosses the event loop.

#include "core/OperationError.h"
#include "core/Prompter.h"

#include <exception>
#include <utility>

template <typename Handler> void runGuarded(IPrompter& prompter, Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const OperationError& e) {
        prompter.error(e.message());
    } catch (const std::exception& e) {
        prompter.error(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        prompter.error(QStringLiteral("Unexpected error"));
    }
}
