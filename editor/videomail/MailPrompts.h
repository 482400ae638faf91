#pragma once
// The video mail page's messages to the user (shown in a box with an OK button).
namespace editor {

inline constexpr const char* kPromptSent = "메일 전송 완료";
inline constexpr const char* kPromptMailMissing = "메일 시스템(sendmail)이 설치되어 있지 않습니다.";
inline constexpr const char* kPromptMailUnusable = "메일 시스템을 사용할 수 없습니다. 메일 설정을 확인하세요.";
inline constexpr const char* kPromptSendFailed = "메일을 보내지 못했습니다.";
inline constexpr const char* kPromptBadRecipient = "받는 사람의 메일 주소가 올바르지 않습니다.";
inline constexpr const char* kPromptUnreadableAttachment = "첨부할 파일을 읽을 수 없습니다.";
inline constexpr const char* kPromptAttachmentTooLarge = "첨부할 파일이 너무 큽니다.";
inline constexpr const char* kPromptComposeMissing = "메일 프로그램을 열 수 없습니다. xdg-utils 패키지를 설치하세요.";
inline constexpr const char* kPromptComposeFailed = "메일 프로그램을 열 수 없습니다.";

}  // namespace editor
