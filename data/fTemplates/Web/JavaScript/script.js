// FileName.js, created FileDate

"use strict";
