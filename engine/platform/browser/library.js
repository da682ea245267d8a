// SPDX-License-Identifier: MIT
// Functions of the page that SDL's browser backend calls, as this game wants them.
mergeInto(LibraryManager.library, {
  // The canvas's pixels per CSS pixel. SDL sizes the canvas by the device's pixel ratio; phones
  // of three or more pixels a point would make the game draw over twice the pixels of a picture
  // the eye cannot tell from one at twice the CSS size, so the ratio is capped at 2.
  emscripten_get_device_pixel_ratio: function() {
    return Math.min(window.devicePixelRatio || 1, 2);
  },
  // SDL's audio resumes its audio context on the first tap or key through emscripten's
  // autoResumeAudioContext and calls its mixer through dynCall, which this build must bring in
  // itself; calling this does.
  plovarn_page_audio_unlock__deps: ['$autoResumeAudioContext', '$dynCall'],
  plovarn_page_audio_unlock: function() {},
});
