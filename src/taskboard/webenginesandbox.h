#pragma once

// Chromium's sandbox refuses to start for the root user, and the browser with it. Only there is
// the sandbox switched off; every other user keeps it.
namespace WebEngineSandbox {

bool mustSwitchOff(unsigned effectiveUserId);

// Runs before the first use of the web engine: for root, switches the sandbox off and prints one
// line saying so. Does nothing the second time.
void prepare();

} // namespace WebEngineSandbox
