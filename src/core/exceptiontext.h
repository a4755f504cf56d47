#pragma once

#include <QString>
#include <exception>

// The text of a caught exception, for a diagnostic line.
QString exceptionText(std::exception_ptr error);
