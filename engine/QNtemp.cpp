#include "engine/QNtemp.h"

namespace qn {

TTempParms TempParms;

}  // namespace qn
