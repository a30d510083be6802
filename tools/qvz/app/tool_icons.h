// The packer's tool bar pictures, drawn at 32 x 32: a picture for each
// command instead of a squeezed word.
#pragma once

#include <QIcon>

enum class ToolIcon { kOpen, kSaveList, kPackBundle, kPackArchive, kPackZip, kAppend, kNew, kExtract, kUp, kDown, kSort };

QIcon DrawToolIcon(ToolIcon icon);
