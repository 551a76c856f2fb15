#pragma once

#include <QVariant>

// The record a device-tree item keeps in its info role, read as type T:
// false when the variant holds another type that does not convert to T
// (a caller must then not act on a record at all).
template <class T> bool readItemRecord(const QVariant& value, T& out)
{
    const int type = qMetaTypeId<T>();
    if (value.userType() == type) {
        out = *static_cast<const T*>(value.constData());
        return true;
    }
    if (!value.isValid() || !value.canConvert(type))
        return false;
    QVariant converted(value);
    if (!converted.convert(type))
        return false;
    out = *static_cast<const T*>(converted.constData());
    return true;
}
