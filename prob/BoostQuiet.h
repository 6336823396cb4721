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
