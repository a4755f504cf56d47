#pragma once

#include <QCoroTask>

// Runs a task to completion in a nested event loop (test code only).
template <typename T> T await(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}
