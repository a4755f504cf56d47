#pragma once

#include <QStringList>

// The lock screen's question texts, one picked at random after each unlock.
const QStringList &motivationalMessages();
