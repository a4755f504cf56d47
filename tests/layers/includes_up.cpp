#include "account/account.h"
#include "signin/session.h"
