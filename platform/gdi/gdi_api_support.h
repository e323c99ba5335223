// Handle lookups shared by the API veneer files of the drawing module.
#pragma once

#include <memory>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_handle_table.h"

namespace platform {

inline std::shared_ptr<DeviceContext> DcFrom(HDC hdc) {
    return GdiHandleTable::Instance().GetAs<DeviceContext>(hdc);
}
template <class T>
std::shared_ptr<T> ObjectFrom(void* handle) {
    return GdiHandleTable::Instance().GetAs<T>(handle);
}
template <class H>
H AddHandle(std::shared_ptr<GdiObject> object) {
    return static_cast<H>(GdiHandleTable::Instance().Add(std::move(object)));
}

}  // namespace platform
