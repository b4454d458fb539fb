// page_step's stand-in for the page under node: a canvas that takes the
// pictures and drops them, so that the monitor's calls cost what they cost.
var ImageData = function(data, width, height) {
  this.data = data;
  this.width = width;
  this.height = height;
};
Module['canvas'] = {width: 0, height: 0, getContext: function() { return {putImageData: function() {}}; }};
