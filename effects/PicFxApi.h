#pragma once
// What libPicFx.so shows to its host: the four dialog classes and nothing
// else (the library is built with hidden symbols and carries its own copy of
// the toolkit and the layers below it).
#define PICFX_API __attribute__((visibility("default")))
