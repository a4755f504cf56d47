#pragma once

#include <QString>

// The employee signed in on this computer, as the last sign-in left it: read once at sign-in,
// unlock and start, then handed to what works for them.
struct Account
{
    QString employeeId; // empty when nobody is signed in
    QString userName;
    QString firstName;
    QString lastName;
    QString serverAddress; // the attendance server the account belongs to

    bool isSignedIn() const { return !employeeId.isEmpty(); }
};
