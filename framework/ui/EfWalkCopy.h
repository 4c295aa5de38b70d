#pragma once

#include <utility>
#include <vector>

// A copy of a list taken for a walk that the walk itself may change (an idle call that adds or
// removes a layer or a control). The copy's storage is the owner's spare list, given back when the
// walk ends, so that a walk on every timer tick allocates nothing once the spare is large enough.
// A walk inside a walk of the same list finds the spare taken and has storage of its own.
template <class T>
class CEfWalkCopy {
public:
    explicit CEfWalkCopy(std::vector<T>& spare) : m_rSpare(spare), m_aItems(std::move(spare)) {
        m_aItems.clear();
    }
    ~CEfWalkCopy() {
        if (m_aItems.capacity() > m_rSpare.capacity()) m_rSpare = std::move(m_aItems);
    }
    CEfWalkCopy(const CEfWalkCopy&) = delete;
    CEfWalkCopy& operator=(const CEfWalkCopy&) = delete;

    std::vector<T>& Items() { return m_aItems; }

private:
    std::vector<T>& m_rSpare;
    std::vector<T> m_aItems;
};
