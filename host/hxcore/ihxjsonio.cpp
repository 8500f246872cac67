#include "ihxjsonio.h"

#include <QtCore/QByteArray>
#include <QtCore/QLocale>

#include <cmath>

IHxJsonIO::~IHxJsonIO() = default;

double IHxJsonIO::floatAsDecimal(float value)
{
    if (!std::isfinite(value))
        return double(value);
    // Nine significant digits always read back as the same float; fewer often do.
    for (int precision = 1; precision < 9; ++precision) {
        const double candidate = QByteArray::number(double(value), 'g', precision).toDouble();
        if (float(candidate) == value)
            return candidate;
    }
    return QByteArray::number(double(value), 'g', 9).toDouble();
}
