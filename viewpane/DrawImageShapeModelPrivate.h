#pragma once

// What the files of DrawImageShapeModel share: the bounds of pixel values
// and the degrees in a radian, the copy of a vector with a buffer of its
// own, the truncation of a pixel value, and the copy of the current group
// under the store lock. Internal to the library.

#include "DrawImageShapeModel.h"

#include <QMap>
#include <QVector>

#include <cmath>
#include <mutex>

namespace DrawImageShapeModelDetail {

constexpr double kMaxPixel = 16777216.0; // 2^24, far beyond any canvas
constexpr float kDegPerRad = 57.295784f;

template <typename T> QVector<T> ownCopy(const QVector<T>& shapes)
{
    QVector<T> copy = shapes;
    copy.detach();
    return copy;
}

// Truncation toward zero of a value that may not be finite or may not fit.
inline int toInt(double v)
{
    if (!std::isfinite(v)) {
        return 0;
    }
    if (v > kMaxPixel) {
        return static_cast<int>(kMaxPixel);
    }
    if (v < -kMaxPixel) {
        return -static_cast<int>(kMaxPixel);
    }
    return static_cast<int>(v);
}

} // namespace DrawImageShapeModelDetail

using DrawImageShapeModelDetail::kDegPerRad;
using DrawImageShapeModelDetail::kMaxPixel;
using DrawImageShapeModelDetail::ownCopy;
using DrawImageShapeModelDetail::toInt;

template <typename T> QVector<T> DrawImageShapeModel::CurrentGroup(const QMap<int, QVector<T>>& map)
{
    std::lock_guard<std::mutex> lock(m_mutexShape);
    return ownCopy(map.value(m_nCurrentEditType));
}
