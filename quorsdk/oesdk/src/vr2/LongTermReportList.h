#pragma once

#include <boost/shared_ptr.hpp>

#include <list>

namespace jov::cloud::vr2 {

class VrReport;

// The long-term reports of the current site, and those still running.
struct LongTermReportList
{
    std::list<boost::shared_ptr<VrReport>> reports;
    std::list<boost::shared_ptr<VrReport>> running;
};

} // namespace jov::cloud::vr2
