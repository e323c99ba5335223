#pragma once

#include <atomic>
#include <cstddef>

namespace platform {

// Something a drawing handle names: a bitmap, pen, brush, font, region, device context
// or icon. Every live object is counted, so that tests can see leaks.
class GdiObject {
public:
    enum class Type { Pen, Brush, Font, Bitmap, Region, DeviceContext, Icon };

    explicit GdiObject(Type type) : type_(type) { ++live_; }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    virtual ~GdiObject() { --live_; }

    Type type() const { return type_; }
    static std::size_t LiveCount() { return live_.load(); }

private:
    Type type_;
    static inline std::atomic<std::size_t> live_{0};
};

}  // namespace platform
