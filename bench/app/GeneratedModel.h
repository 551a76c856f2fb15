#pragma once

#include <QByteArray>
#include <QString>

// A generated camera description for the benchmarks that need many
// features: categories of Integer, Float, Enumeration and Boolean features
// over registers, each with the elements cameras give, every fiftieth one
// uncached (polled) and every seventh for experts.
namespace GeneratedModel {

QByteArray xml(int categories, int perCategory);

// The configuration section of a virtual GigE camera of that serial number
// running the description in the file.
QString deviceSection(const QString& serial, const QString& xmlFile);

} // namespace GeneratedModel
