#pragma once

#include <cstdint>
#include <string>

#include "foundation/common/dynamic_value.h"

// The protocol's enumerations. Each takes part in the conversions (member names for
// descriptions, KavrinConvert::ToEnum for the codes that travel as member names) through its
// EnumTypeOf. The member names of PelcorAcceptState, PelcorHallQueueState and
// PelcorFeeInfoKind are wire codes: their texts come from the protocol's code table
// (codes::k...Names), which the identifiers below must match.
namespace kavrin::pova::pelcor {

// Outcome of every reply; 0 is success, 1 to 9 are the back end's failures.
enum class PelcorResultCode : std::int32_t {
    Success = 0,
    Error1,
    Error2,
    Error3,
    Error4,
    Error5,
    Error6,
    Error7,
    Error8,
    Error9,
    NotSet = 10,  // no reply decoded yet, or no reply at all
};

// Second status of the login-type replies (operations 05, 09 and 18).
enum class PelcorLoginState : std::int32_t {
    Accepted = 0,
    WrongPassword,
    UnknownNumber,
    OtherArea,
    NumberSuspended,
    AccountLocked,
    TooManyAttempts,
    ServiceUnavailable,
    NotSet = 8,
};

// Outcome of a hall appointment (operation 11).
enum class PelcorAppointmentCode : std::int32_t {
    Success = 0,
    AlreadyBooked,
    HallFull,
    HallUnavailable,
    BusinessUnavailable,
    NotSet = 5,
};

// How the subscriber logs in (operations 05 and 18).
enum class PelcorLoginMode : std::int32_t {
    Primary = 1,    // with the service password
    Secondary = 2,  // with a code sent by text message
};

// Outcome of a business order (operation 04).
enum class PelcorAcceptState : std::int32_t {
    Granted = 0,
    Pending = 1,  // accepted, confirmation to follow
    Refused = 2,
};

// State of a hall queue ticket (operations 10 and 11).
enum class PelcorHallQueueState : std::int32_t {
    Complete = 0,
    Waiting = 1,
};

// Kind of the fee summary (operation 16).
enum class PelcorFeeInfoKind : std::int32_t {
    None = 0,
    Prepaid = 1,
    Postpaid = 2,
    Combined = 3,
};

const EnumType& EnumTypeOf(PelcorResultCode);
const EnumType& EnumTypeOf(PelcorLoginState);
const EnumType& EnumTypeOf(PelcorAppointmentCode);
const EnumType& EnumTypeOf(PelcorLoginMode);
const EnumType& EnumTypeOf(PelcorAcceptState);
const EnumType& EnumTypeOf(PelcorHallQueueState);
const EnumType& EnumTypeOf(PelcorFeeInfoKind);

// The member name, or the value in decimal when it names no member.
template <DescribedEnum E>
std::string MemberName(E value) {
    const std::string* name = EnumTypeOf(value).NameOf(static_cast<std::int64_t>(value));
    return name != nullptr ? *name : std::to_string(static_cast<std::int64_t>(value));
}

}  // namespace kavrin::pova::pelcor
