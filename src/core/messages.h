#pragma once
// Message texts that several windows show.

#include <QString>

namespace darvel {

inline const QString kLostInternet = QStringLiteral("تم قطع الاتصال بالانترنت");
inline const QString kServiceStopped = QStringLiteral(
    "تم ايقاف الخدمة موقتا من قبل ادارة Darvel وذلك لاعمال الصيانة يمكنك المتابعة في وقت لاحق");
inline const QString kFieldsRequired = QStringLiteral("All Felds required!");
inline const QString kDuplicateDrug = QStringLiteral("لا يمكنك تكرار اضافة نفس الدواء فلقد اضفته سابقا");

// The boards: comments and withdrawal.
inline const QString kSendingComment = QStringLiteral("يجري الان ارسال تعليقك الي الخادم");
inline const QString kNoRecordId = QStringLiteral("لا يمكن الوصول الي معرف الطلب");
// Shown in the panel for a record that has no description and no comments yet; never stored.
inline const QString kCommentHint = QStringLiteral("يمكنك اضافة تعليقاتك في المربع ادناه");
inline const QString kNotYourRecord =
    QStringLiteral("You are not allowed to edit any question comes from another centers");
inline const QString kWithdrawn = QStringLiteral("تم حذف الطلب بنجاح");
inline const QString kWithdrawFailed = QStringLiteral("Faild to delete");

} // namespace darvel
