#pragma once

/// Makes the drawn tree readable by screen readers: the viewport of a
/// graphics view that shows person boxes gets one accessible child per box,
/// a button named after the person's display name and life dates whose
/// press action does what a click on the box does. Call once, after the
/// application object exists; installing twice does nothing more.
void InstallTreeAccessibility();
