#pragma once

#include <unistd.h>

// Runs as an ordinary user (nobody) for a while: permissions mean nothing to
// root, which the tests may well be running as. Only the effective ids
// change, so root comes back when this goes out of scope.
class AsOrdinaryUser
{
public:
    AsOrdinaryUser()
    {
        if (geteuid() == 0)
            m_switched = setegid(65534) == 0 && seteuid(65534) == 0;
    }
    ~AsOrdinaryUser()
    {
        if (m_switched) {
            [[maybe_unused]] const int u = seteuid(0);
            [[maybe_unused]] const int g = setegid(0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser &) = delete;
    AsOrdinaryUser &operator=(const AsOrdinaryUser &) = delete;

    bool ok() const { return geteuid() != 0; }

private:
    bool m_switched = false;
};
