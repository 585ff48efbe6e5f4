/*
 * Works out a text's confusable skeleton with ICU's spoof checker, which is opened once on the
 * first call and then shared. A failed open, or any failure of the skeleton call, gives the text
 * back unchanged.
 */
#include "core/confusable.h"

#include <memory>
#include <unicode/uspoof.h>

namespace darvel {

QString ConfusableSkeleton(const QString& text) {
    // One checker for the whole run: reading a skeleton leaves it as it was, so it is shared safely.
    struct Close {
        void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
    };
    static const std::unique_ptr<USpoofChecker, Close> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, Close> opened(uspoof_open(&status));
        if (U_FAILURE(status))
            opened.reset();
        return opened;
    }();
    if (!checker || text.isEmpty())
        return text;
    // A first guess at the skeleton's size in UTF-16 units. On overflow, ICU reports the length it
    // needs, and the second attempt uses a buffer of that size.
    QString skeleton(text.size() * 2 + 8, Qt::Uninitialized);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = uspoof_getSkeleton(
            checker.get(), 0, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()),
            reinterpret_cast<UChar*>(skeleton.data()), int32_t(skeleton.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            skeleton.resize(length);
            continue;
        }
        if (U_FAILURE(status))
            return text;
        skeleton.truncate(length);
        return skeleton;
    }
    return text;
}

} // namespace darvel
