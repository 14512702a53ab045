#pragma once

#include <cstdint>
#include <string>

#include "foundation/common/enum_list.h"

// The protocol's enumerations. Each takes part in the conversions (member names for
// descriptions, KavrinConvert::ToEnum for the codes that travel as member names) through its
// EnumTypeOf. The member names of PelcorAcceptState, PelcorHallQueueState and
// PelcorFeeInfoKind are wire codes, so these identifiers must never change once released.
namespace kavrin::pova::pelcor {

// Outcome of every reply; 0 is success, 1 to 9 are the back end's failures, NotSet (10) means no
// reply decoded yet, or no reply at all.
HALVEX_ENUM(PelcorResultCode, Success, Error1, Error2, Error3, Error4, Error5, Error6, Error7, Error8, Error9,
            NotSet)

// Second status of the login-type replies (operations 05, 09 and 18).
HALVEX_ENUM(PelcorLoginState, Accepted, WrongPassword, UnknownNumber, OtherArea, NumberSuspended,
            AccountLocked, TooManyAttempts, ServiceUnavailable, NotSet)

// Outcome of a hall appointment (operation 11).
HALVEX_ENUM(PelcorAppointmentCode, Success, AlreadyBooked, HallFull, HallUnavailable, BusinessUnavailable,
            NotSet)

// How the subscriber logs in (operations 05 and 18): with the service password, or with a code
// sent by text message.
HALVEX_ENUM(PelcorLoginMode, Primary = 1, Secondary)

// Outcome of a business order (operation 04); Pending: accepted, confirmation to follow.
HALVEX_ENUM(PelcorAcceptState, Granted, Pending, Refused)

// State of a hall queue ticket (operations 10 and 11).
HALVEX_ENUM(PelcorHallQueueState, Complete, Waiting)

// Kind of the fee summary (operation 16).
HALVEX_ENUM(PelcorFeeInfoKind, None, Prepaid, Postpaid, Combined)

// The member name, or the value in decimal when it names no member.
template <DescribedEnum E>
std::string MemberName(E value) {
    const std::string* name = EnumTypeOf(value).NameOf(static_cast<std::int64_t>(value));
    return name != nullptr ? *name : std::to_string(static_cast<std::int64_t>(value));
}

}  // namespace kavrin::pova::pelcor
