/*
 * Builds a message of two lines: a fixed statement that the compression failed, then the reason
 * that belongs to the encoder's code.
 */
#include "ConvertFailureText.h"

#include "encoder/EncodeResult.h"

namespace {

const char* Reason(int code) {
    using encoder::EncodeResult;
    // Having no default label lets the compiler warn about a result without a text. Ok and numbers
    // outside the enumeration reach the unknown-error text after the switch.
    switch (static_cast<EncodeResult>(code)) {
    case EncodeResult::BadArgument: return "변환할 수 없는 파일 이름입니다.";
    case EncodeResult::MissingFile: return "파일이 없습니다.";
    case EncodeResult::NotAMovie: return "AVI 동영상 파일이 아닙니다.";
    case EncodeResult::UnreadableStream: return "동영상이 손상되어 읽을 수 없습니다.";
    case EncodeResult::UnsupportedSize: return "MPEG으로 만들 수 없는 화면 크기입니다.";
    case EncodeResult::UnwritableFolder: return "폴더에 MPEG 파일을 만들 수 없습니다.";
    case EncodeResult::WriteFailed: return "MPEG 파일을 쓰지 못했습니다. 디스크 공간을 확인하십시오.";
    case EncodeResult::Cancelled: return "압축이 취소되었습니다.";
    case EncodeResult::EncoderFailed: return "MPEG 인코더 오류입니다.";
    case EncodeResult::Ok: break;
    }
    return "알 수 없는 오류입니다.";
}

}  // namespace

std::string ConvertFailureText(int code) { return std::string("압축에 실패했습니다.\n") + Reason(code); }
