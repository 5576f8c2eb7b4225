// The version record of this binary, made from the project version. The
// program version reader finds it by scanning the file's bytes: a marker, a
// format byte, major, minor, release and build as little-endian 16-bit numbers,
// and the marker reversed. It is kept even though no code refers to it.

#define TP_LOW(n) static_cast<unsigned char>((n) & 0xFF)
#define TP_HIGH(n) static_cast<unsigned char>(((n) >> 8) & 0xFF)

extern "C" [[gnu::used, gnu::retain]] const unsigned char tp_version_record[] = {
    'T', 'P', 'V', 'E', 'R', 'S', 'I', 'O', 'N', 1,
    TP_LOW(TP_VERSION_MAJOR), TP_HIGH(TP_VERSION_MAJOR),
    TP_LOW(TP_VERSION_MINOR), TP_HIGH(TP_VERSION_MINOR),
    TP_LOW(TP_VERSION_PATCH), TP_HIGH(TP_VERSION_PATCH),
    TP_LOW(TP_VERSION_TWEAK), TP_HIGH(TP_VERSION_TWEAK),
    'N', 'O', 'I', 'S', 'R', 'E', 'V', 'P', 'T',
};
