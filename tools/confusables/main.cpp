// darvel-confusable-table: prints, as C++ tables, the confusable skeleton that ICU gives each character
// (Unicode's confusables, UTS #39), for a build whose platform has no ICU (Windows): there the skeleton
// of a text is worked out from these tables as ICU works it out, character by character between two
// canonical decompositions. Only characters that their decomposition leaves as they are, and whose
// skeleton is another text, are listed.
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uspoof.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/uversion.h>

#include <cstdio>
#include <vector>

int main() {
    UErrorCode status = U_ZERO_ERROR;
    USpoofChecker* checker = uspoof_open(&status);
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "darvel-confusable-table: ICU: %s\n", u_errorName(status));
        return 1;
    }
    std::vector<char16_t> pool;
    struct Entry {
        UChar32 from;
        size_t offset;
        size_t length;
    };
    std::vector<Entry> entries;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (U_IS_SURROGATE(c))
            continue;
        UChar in[2];
        int32_t n = 0;
        U16_APPEND_UNSAFE(in, n, c);
        UChar decomposed[32];
        status = U_ZERO_ERROR;
        const int32_t d = unorm2_normalize(nfd, in, n, decomposed, 32, &status);
        if (U_FAILURE(status) || d != n || u_memcmp(decomposed, in, n) != 0)
            continue;
        UChar skeleton[64];
        status = U_ZERO_ERROR;
        const int32_t s = uspoof_getSkeleton(checker, 0, in, n, skeleton, 64, &status);
        if (U_FAILURE(status) || (s == n && u_memcmp(skeleton, in, n) == 0))
            continue;
        entries.push_back({c, pool.size(), size_t(s)});
        pool.insert(pool.end(), skeleton, skeleton + s);
    }
    uspoof_close(checker);
    std::printf("// Made by darvel-confusable-table from ICU %s (Unicode %s); not to be edited.\n",
                U_ICU_VERSION, U_UNICODE_VERSION);
    std::printf("static const char16_t kSkeletonText[] = {");
    for (size_t i = 0; i < pool.size(); ++i)
        std::printf("%s0x%X,", i % 12 == 0 ? "\n    " : " ", unsigned(pool[i]));
    std::printf("\n};\n");
    std::printf("static const ConfusableEntry kConfusables[] = {");
    for (size_t i = 0; i < entries.size(); ++i)
        std::printf("%s{0x%X, %zu, %zu},", i % 4 == 0 ? "\n    " : " ", unsigned(entries[i].from),
                    entries[i].offset, entries[i].length);
    std::printf("\n};\n");
    return 0;
}
