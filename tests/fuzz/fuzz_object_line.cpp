// One object line: split at tabs and parsed, then written and parsed again;
// the second parse must give the same line back.
#include "fuzz_support.h"
#include "scene/object_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EditorState& state = fuzz::freshState();
    const std::string line(reinterpret_cast<const char*>(data), size);
    SceneObject object;
    if (!parseObjectLine(state, splitFields(line, '\t'), object)) return 0;
    fuzz::checkObject(state, object);

    const std::string written = formatObjectLine(state, object);
    SceneObject again;
    if (!parseObjectLine(state, splitFields(written, '\t'), again)) fuzz::fail("own line rejected");
    if (formatObjectLine(state, again) != written) fuzz::fail("own line changed on reading");
    return 0;
}
