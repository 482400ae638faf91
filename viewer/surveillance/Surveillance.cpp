#include "Surveillance.h"

CSurveillance::CSurveillance(const platform::ResourcePack* skin) : m_pSkin(skin) {}

CSurveillance::~CSurveillance() = default;

void CSurveillance::LoadFont() {}

void CSurveillance::Begin() { m_nCounter = 0; }

std::unique_ptr<imaging::LBitmapBase> CSurveillance::OnFrame(unsigned char*, int, int) { return nullptr; }

void CSurveillance::DropReference() { m_pReference.reset(); }

void CSurveillance::EditSensitivity(platform::Window*) {}
