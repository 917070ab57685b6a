#pragma once

namespace tessaly::core {

// `co_return x;` of a non-const lvalue moves from x (QCoro's return_value):
// a coroutine returning a member, a cache entry or shared state hands out
// copyOf(x) and keeps its own.
template <class T>
T copyOf(const T& value)
{
    return value;
}

} // namespace tessaly::core
