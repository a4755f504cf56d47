#pragma once

#include <QtGlobal>

// Colours with a fixed meaning wherever an outcome is shown (message bars, banners).
namespace StatusColors {
constexpr quint32 success = 0xFF4CAF50;
constexpr quint32 partialSuccess = 0xFFFF9800;
constexpr quint32 partialError = 0xFFFFC107;
constexpr quint32 error = 0xFFF44336;
} // namespace StatusColors
