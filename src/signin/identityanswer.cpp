/*
 * Maps each identity answer to its log text; a value outside the three cases gives an empty
 * string.
 */
#include "signin/identityanswer.h"

QString identityAnswerText(IdentityAnswer answer)
{
    switch (answer) {
    case IdentityAnswer::Yes:
        return QStringLiteral("yes");
    case IdentityAnswer::No:
        return QStringLiteral("no");
    case IdentityAnswer::NoResponse:
        return QStringLiteral("no response");
    }
    return {};
}
