#include "catalogue/MisInfo.h"

namespace kmfm {

std::string PatternOf(TFileKind kind)
{
    return std::string{kind == TFileKind::Video ? VideoPattern : MissionPattern};
}

} // namespace kmfm
