#pragma once

#include <boost/math/policies/policy.hpp>

// Boost.Math's policy for this program: bad arguments and failed evaluations
// give NaN instead of throwing, and the callers read a NaN as "unknown" or
// "nothing", so no Boost exception escapes into a run or a picture.
using TBoostQuiet = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>>;

// Boost.Math evaluating double arguments in double throughout. Its default
// promotes them to long double, whose width differs between platforms (64 bits
// on x86, 113 on wasm): the quantiles that decide a kind's plotted range, and
// whether a setting fits at all, would differ with it.
using TBoostInDouble = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

// TBoostQuiet evaluating in double throughout: for the quantiles theory's
// integrals ask for by the hundred thousand, where long double's powl and
// expl cost several times as much and the last bits of a node's value are
// below the integrals' accuracy.
using TBoostQuietInDouble = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::promote_double<false>>;
