/*
 * One network module over the system stack, shared by all tests.
 */
#include "testnetwork.h"

#include "core/networkmodule.h"
#include "network/systemnetworkstack.h"

NetworkModule &testNetwork()
{
    static NetworkModule network(std::make_unique<SystemNetworkStack>());
    return network;
}
