// The interface's keyboard and chat: the click context, groups, bookmarks and the chat line.
#pragma once
