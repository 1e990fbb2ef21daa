#pragma once

#include <optional>
#include <utility>
#include <variant>

#include "cloud/CloudError.h"

// A value or the error that kept it from coming.
template<typename T> class CloudResult
{
public:
    CloudResult(T value)
        : m_data(std::move(value))
    {
    }
    CloudResult(CloudError error)
        : m_data(std::move(error))
    {
    }

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const { return std::get<0>(m_data); }
    T &value() { return std::get<0>(m_data); }
    const CloudError &error() const { return std::get<1>(m_data); }

private:
    std::variant<T, CloudError> m_data;
};

// For requests that answer nothing but success.
struct CloudDone
{
    bool operator==(const CloudDone &) const = default;
};
