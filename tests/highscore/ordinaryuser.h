#pragma once

// Runs as an ordinary user for a while: permissions mean nothing to root,
// which the tests may well be running as. As root it becomes nobody (65534);
// as anyone else it stays who it is.

#include <unistd.h>

class AsOrdinaryUser
{
public:
    AsOrdinaryUser()
    {
        if (::geteuid() == 0)
            m_switched = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~AsOrdinaryUser()
    {
        if (m_switched) {
            [[maybe_unused]] const int u = ::seteuid(0);
            [[maybe_unused]] const int g = ::setegid(0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

    bool ok() const { return ::geteuid() != 0; }

private:
    bool m_switched = false;
};
