/*
 * Maps a file name to its kind through a fixed table of lower-case extensions, so "Door.PNG" gives
 * kFileImage and a name without a dot gives kFileOther.
 */
#include "core/file_entry.h"

#include "core/paths.h"

FileKind fileKindOf(const std::string& name) {
    struct KindByExtension {
        const char* extension;
        FileKind kind;
    };
    static constexpr KindByExtension kTable[] = {
        {".cpp", kFileScript},   {".h", kFileScript},          {".hpp", kFileScript}, {".obj", kFileModel},
        {".scene", kFileScene},  {".blueprint", kFileBlueprint}, {".prefab", kFilePrefab}, {".png", kFileImage},
        {".jpg", kFileImage},    {".jpeg", kFileImage},        {".bmp", kFileImage},
    };
    // extensionOf keeps the dot, so each table row needs one too.
    const std::string extension = toLowerText(extensionOf(name));
    for (const KindByExtension& row : kTable)
        if (extension == row.extension) return row.kind;
    return kFileOther;
}
