#include "account/account.h"
#include "core/settingsstore.h"
