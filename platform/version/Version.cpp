/*
 * Builds one VersionInfo from the build's values at the first call and hands out the same object
 * afterwards.
 */
#include "platform/version/Version.h"

#include "VersionValues.h"

namespace platform {

const VersionInfo &programVersion()
{
    static const VersionInfo info{PROJECT_VERSION_MAJOR_VALUE, PROJECT_VERSION_MINOR_VALUE,
                                  PROJECT_VERSION_PATCH_VALUE, PROJECT_VERSION_TEXT};
    return info;
}

}
