#pragma once

#include <QString>

// The employee's answer to "is this you?" after a sign-in or an unlock.
enum class IdentityAnswer { Yes, No, NoResponse };

// "yes", "no", "no response": as written to the sign-in log and printed.
QString identityAnswerText(IdentityAnswer answer);
