#pragma once

// The World's and the players' lists own their objects; taking one out hands its ownership to the caller.

#include <memory>
#include <vector>

// Takes the object out of the list and answers it; null, with the list unchanged, when it is not there.
template <class T, class U>
std::unique_ptr<T> ReleaseFrom(std::vector<std::unique_ptr<T>>& list, U* object)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == object) {
            std::unique_ptr<T> released = std::move(*it);
            list.erase(it);
            return released;
        }
    }
    return nullptr;
}
