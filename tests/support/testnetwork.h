#pragma once

class NetworkModule;

// The network stack built into the test program, shared by the whole test (the app loads the
// same code as a module).
NetworkModule &testNetwork();
